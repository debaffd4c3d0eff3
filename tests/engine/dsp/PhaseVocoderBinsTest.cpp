// The vocoder's single-precision per-bin work against the same steps in
// double precision, bin by bin, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "common/MathConstants.h"
#include "engine/PhaseVocoderBins.h"

namespace {

// The steps in double precision: analysis[n] to synthesis[no], previous
// and phase (radians) carried from frame to frame.
struct Model {
    std::vector<double> previous, phase;
    explicit Model(int no) : previous(no / 2 + 1), phase(no / 2 + 1) {}
    std::vector<double> Frame(const std::vector<double>& analysis, int no, double advance, double gain) {
        const int n = static_cast<int>(analysis.size());
        std::vector<double> synthesis(no, 0.0);
        for (int i = 1; i < no / 2; ++i) {
            const double re = i <= n / 2 ? analysis[i] : 0.0, im = i < n / 2 ? analysis[n - i] : 0.0;
            const double amplitude = std::hypot(re, im);
            if (amplitude != 0.0) {
                const double now = std::atan2(im, re);
                double delta = now - previous[i];
                if (delta > kPi) delta -= kTwoPi;
                if (delta < -kPi) delta += kTwoPi;
                previous[i] = now;
                phase[i] = std::remainder(phase[i] + advance * delta, kTwoPi);
            }
            synthesis[i] = gain * amplitude * std::cos(phase[i]);
            synthesis[no - i] = gain * amplitude * std::sin(phase[i]);
        }
        const int top = no / 2;
        synthesis[0] = gain * std::fabs(analysis[0]);
        synthesis[top] = top < n / 2 ? gain * std::hypot(analysis[top], analysis[n - top])
                                     : top == n / 2 ? gain * std::fabs(analysis[top]) : 0.0;
        return synthesis;
    }
};

// Analysis lengths above, equal to and below the synthesis length (bins
// the analysis lacks are silent), odd bin counts for the tail, stretches
// and pitch gains; some bins silent now and then, keeping their phase.
TEST(PhaseVocoderBins, MatchDoublePrecisionStepsOverManyFrames) {
    struct Case {
        int n, no;
        double advance, gain;
    };
    const Case cases[] = {{1024, 1024, 1.25, 1.0}, {1024, 864, 1.189, 1.0 / 1.185}, {1024, 1366, 0.75, 1.0 / 0.75},
                          {64, 22, 2.0, 0.5},      {30, 64, 1.0, 1.0},              {1024, 1024, 0.8, 1.0}};
    for (const Case& c : cases) {
        std::mt19937 gen(static_cast<unsigned>(c.n * 7 + c.no));
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        Model model(c.no);
        std::vector<float> last(c.no / 2 + 1), synthesis(c.no);
        std::vector<uint32_t> phase(c.no / 2 + 1);
        const PvBinState state = {last.data(), phase.data()};
        PvBinsStart(state, c.no);
        double worst = 0;
        for (int frame = 0; frame < 200; ++frame) {
            std::vector<double> analysis(c.n);
            for (int i = 0; i < c.n; ++i) {
                const int bin = i <= c.n / 2 ? i : c.n - i;
                analysis[i] = bin % 5 == frame % 3 ? 0.0 : value(gen);  // both parts silent now and then
            }
            const std::vector<double> want = model.Frame(analysis, c.no, c.advance, c.gain);
            PvBinsToSynthesis(analysis.data(), c.n, synthesis.data(), c.no, state, c.advance,
                              static_cast<float>(c.gain));
            for (int i = 0; i < c.no; ++i) worst = std::max(worst, std::fabs(synthesis[i] - want[i]));
        }
        // Parts within 2: a sign or a quarter turn off shows as 1 and more;
        // float phases over 200 frames stay within about 1e-5.
        EXPECT_LT(worst, 2e-5) << c.n << " " << c.no << " " << c.advance;
    }
}

// Bins whose values lie on the axes and change sign between frames: steps
// of exactly half a turn (pi/2 to -pi/2, -pi/2 to pi/2, 0 to pi, pi to 0),
// which keep their sign in double precision; the float phases' rounding
// must not carry them over to the other side of the wrap.
TEST(PhaseVocoderBins, HalfTurnStepsKeepTheirSign) {
    const int n = 32, no = 32;
    // (re, im) of a bin frame by frame, one sequence per bin.
    const double axes[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    const int sequences[][6] = {{0, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0}, {2, 3, 2, 3, 2, 3},
                                {3, 2, 3, 2, 3, 2}, {0, 1, 1, 0, 0, 1}, {2, 3, 3, 0, 1, 2}};
    const int count = sizeof sequences / sizeof sequences[0];
    for (double advance : {0.5, 0.75, 1.25, 2.0 / 3.0}) {
        Model model(no);
        std::vector<float> last(no / 2 + 1), synthesis(no);
        std::vector<uint32_t> phase(no / 2 + 1);
        const PvBinState state = {last.data(), phase.data()};
        PvBinsStart(state, no);
        for (int frame = 0; frame < 6; ++frame) {
            std::vector<double> analysis(n, 0.0);
            for (int bin = 1; bin < n / 2; ++bin) {
                const double* value = axes[sequences[bin % count][frame]];
                analysis[bin] = value[0];
                analysis[n - bin] = value[1];
            }
            const std::vector<double> want = model.Frame(analysis, no, advance, 1.0);
            PvBinsToSynthesis(analysis.data(), n, synthesis.data(), no, state, advance, 1.0f);
            for (int i = 0; i < no; ++i)
                ASSERT_NEAR(synthesis[i], want[i], 1e-5) << "advance " << advance << " frame " << frame << " index " << i;
        }
    }
}

}  // namespace
