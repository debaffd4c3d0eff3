// The page inside a real property sheet, as the shell shows it.
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::pair<char, std::string>>;

const int kPicture = 1001, kLabels = 1008, kTitle = 1009, kValues = 1010;
const COLORREF kBlue = RGB(0, 0, 255);

// Stands in for the shell's callback: param carries the address of the vector in PagesFor, and
// TRUE tells the handler that the page was taken.
BOOL CALLBACK CollectPage(HPROPSHEETPAGE page, LPARAM param) {
    reinterpret_cast<std::vector<HPROPSHEETPAGE>*>(param)->push_back(page);
    return TRUE;
}

// FALSE leaves the page with the handler, which then has to destroy it.
BOOL CALLBACK RefusePage(HPROPSHEETPAGE, LPARAM) { return FALSE; }

// The pages the handler adds for a selection.
std::vector<HPROPSHEETPAGE> PagesFor(const std::vector<std::string>& files, LPFNADDPROPSHEETPAGE add = CollectPage) {
    // Takes the handler through the shell's order of calls: create, Initialize with the selection,
    // then AddPages on the second interface. The result stays empty when no handler could be made,
    // when the handler adds nothing or when the callback refuses.
    std::vector<HPROPSHEETPAGE> pages;
    IShellExtInit* init = shelltest::CreateHandler();
    if (!init) return pages;
    IDataObject* selection = shelltest::NewFileSelection(files);
    EXPECT_EQ(init->Initialize(nullptr, selection, nullptr), S_OK);
    // Released before AddPages, so the handler has to have taken what it needs during Initialize
    // or hold its own reference.
    selection->Release();
    IShellPropSheetExt* sheet = nullptr;
    EXPECT_EQ(init->QueryInterface(IID_IShellPropSheetExt, reinterpret_cast<void**>(&sheet)), S_OK);
    EXPECT_EQ(sheet->AddPages(add, reinterpret_cast<LPARAM>(&pages)), S_OK);
    // Once both interfaces are released, only the returned pages can keep the handler alive. The
    // canUnloadNow checks depend on this.
    sheet->Release();
    init->Release();
    return pages;
}

std::wstring Text(HWND page, int id) {
    wchar_t text[2048] = L"";
    GetDlgItemTextW(page, id, text, 2048);
    return text;
}

// Looks at the control's own style bit. IsWindowVisible would also depend on whether the parent
// windows are shown.
bool Visible(HWND page, int id) { return (GetWindowLongW(GetDlgItem(page, id), GWL_STYLE) & WS_VISIBLE) != 0; }

RECT ControlRect(HWND page, int id) {
    RECT r = {};
    GetWindowRect(GetDlgItem(page, id), &r);
    // A null source window means screen coordinates, and the rectangle is converted as two points.
    // The result is in the page's client coordinates, which PageImage and the mouse messages use
    // too.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The page's pixels as drawn on the screen.
class PageImage {
public:
    // Copies the page's client area once, so later lookups do not depend on the window. The page
    // has to be painted and uncovered at this moment, because the pixels come from its screen DC.
    explicit PageImage(HWND page) {
        RECT client;
        GetClientRect(page, &client);
        m_width = client.right;
        m_height = client.bottom;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_width;
        // A negative height stores the top row first, so pixel (x, y) sits at y * width + x. At 32
        // bits a pixel, rows need no padding.
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = GetDC(page);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, m_width, m_height, dc, 0, 0, SRCCOPY);
        // GDI may batch the copy, so it has to be flushed before the bits are read directly.
        GdiFlush();
        const DWORD* pixels = static_cast<const DWORD*>(bits);
        // The pixels are copied out here because deleting the bitmap below frees the memory that
        // bits points to.
        m_pixels.assign(pixels, pixels + size_t(m_width) * m_height);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(page, dc);
    }
    COLORREF At(int x, int y) const {
        // CLR_INVALID equals no RGB value, so points outside the page never match a colour in
        // Count.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
        DWORD p = m_pixels[size_t(y) * m_width + x];
        // The bitmap keeps red in the high byte of the three and COLORREF keeps it in the low one,
        // so the channels are swapped: pixel 0x0000FF becomes RGB(0, 0, 255), which is 0xFF0000 as
        // a number.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Counts exact matches only, so the blended edge pixels of smoothed text are left out. The
    // right and bottom edges are exclusive.
    int Count(RECT area, COLORREF colour) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
        return n;
    }

private:
    int m_width = 0, m_height = 0;
    std::vector<DWORD> m_pixels;
};

int PixelsOfColour(HWND page, RECT area, COLORREF colour) { return PageImage(page).Count(area, colour); }

// The colour of the disc's label in the drawn picture, or of its centre for
// a picture file.
COLORREF PictureColour(HWND page, int dx = 8) {
    // 36 is half of the 72-pixel picture. The default dx of 8 moves the sample off the centre of
    // the disc onto its label, while 0 samples the centre itself.
    RECT r = ControlRect(page, kPicture);
    return PageImage(page).At(r.left + 36 + dx, r.top + 36);
}

// A modeless property sheet with the pages, as the shell shows it.
class SheetHost {
public:
    explicit SheetHost(std::vector<HPROPSHEETPAGE> pages) : m_pages(std::move(pages)) {
        PROPSHEETHEADERW header = {};
        header.dwSize = sizeof header;
        // A modeless sheet makes PropertySheetW return the window at once, so the test can examine
        // it while it is open.
        header.dwFlags = PSH_MODELESS | PSH_NOAPPLYNOW | PSH_PROPTITLE;
        header.pszCaption = L"track.trk";
        header.nPages = UINT(m_pages.size());
        header.phpage = m_pages.data();
        m_sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
        // Brings the sheet to the front and shows it, so that its pixels can be read; the zero
        // sizes are ignored because of SWP_NOSIZE.
        SetWindowPos(m_sheet, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow(m_sheet);
        // Gives the sheet time to create and paint its page before the test looks at it.
        shelltest::Pump(300);
    }
    ~SheetHost() { Close(); }
    // Can be called more than once: the handle is cleared, so the destructor does not destroy the
    // window again. Destroying the sheet destroys its pages, which lets go of their references to
    // the handler.
    void Close() {
        if (m_sheet) DestroyWindow(m_sheet);
        m_sheet = nullptr;
        shelltest::Pump(50);
    }
    HWND Page() const { return reinterpret_cast<HWND>(SendMessageW(m_sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    HWND Sheet() const { return m_sheet; }

private:
    std::vector<HPROPSHEETPAGE> m_pages;
    HWND m_sheet = nullptr;
};

class TrackPage : public ::testing::Test {
protected:
    void SetUp() override { folder = shelltest::Folder("korvelshell-page"); }
    // Writes into the test's folder and returns the full path; a name used again replaces the
    // earlier file.
    std::string Track(const char* name, const std::vector<unsigned char>& bytes) {
        std::string path = folder + "\\" + name;
        shelltest::WriteBytes(path, bytes);
        return path;
    }
    std::string folder;
};

TEST_F(TrackPage, ShowsTheInformationOfATrack) {
    // The G field below gives only a file name, so the picture has to lie in the same folder as
    // the track.
    shelltest::WriteBytes(folder + "\\face.bmp", shelltest::SolidBitmap(72, 0, 200, 0));
    std::string path = Track("full.trk", shelltest::TrackWithInfo({{'T', "Night Drive"},
                                                                   {'A', "Ann Example\\nThe Band"},
                                                                   {'P', "Pub Co"},
                                                                   {'R', "Rec Co\\nLondon"},
                                                                   {'Z', "http://korvel.example/ann"},
                                                                   {'G', "face.bmp"},
                                                                   {'L', "Limited"}}));
    std::vector<HPROPSHEETPAGE> pages = PagesFor({path});
    ASSERT_EQ(pages.size(), 1u);
    SheetHost host(pages);
    HWND page = host.Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shelltest::SaveScreenshot("track-page.png")) << "screenshot of the page";

    wchar_t tab[128] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = tab;
    item.cchTextMax = 128;
    // The tab's text is copied through a pointer inside the structure, which works because the
    // sheet belongs to this same process.
    SendMessageW(reinterpret_cast<HWND>(SendMessageW(host.Sheet(), PSM_GETTABCONTROL, 0, 0)), TCM_GETITEMW, 0,
                 reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(tab, L"Track Copyright Information");

    EXPECT_EQ(Text(page, kTitle), L"Night Drive");
    EXPECT_FALSE(Visible(page, kTitle)) << "the heading is painted, not shown as a control";
    EXPECT_TRUE(Visible(page, kLabels));
    EXPECT_TRUE(Visible(page, kValues));
    EXPECT_EQ(Text(page, kLabels), L"Author:\n\n\nPublishing Copyright\nContact:\n\nRecording Copyright\nContact:");
    EXPECT_EQ(Text(page, kValues), L"Ann Example\nThe Band\n\nPub Co\n\n\nRec Co\nLondon\n\n");

    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(page, kTitle, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_TRUE(font.lfUnderline) << "the title is a link";

    // The title control is hidden, but its rectangle still marks the area in which the page paints
    // the heading.
    EXPECT_GT(PixelsOfColour(page, ControlRect(page, kTitle), kBlue), 20) << "the link is drawn in blue";
    EXPECT_EQ(PictureColour(page, 0), RGB(0, 200, 0)) << "the named picture beside the track";

    // Closed by hand, because the library can report that it is free only after the page is gone,
    // and the destructor would run too late for that check.
    host.Close();
    EXPECT_EQ(shelltest::Shell().canUnloadNow(), S_OK) << "the page's reference goes with the sheet";
}

TEST_F(TrackPage, LongTitleWrapsAndStaysCentred) {
    SheetHost host(PagesFor({Track("long.trk", shelltest::TrackWithInfo({{'T', "A title much too long for one line of the heading"},
                                                                          {'Z', "http://korvel.example/"}}))}));
    HWND page = host.Page();
    ASSERT_NE(page, nullptr);
    RECT area = ControlRect(page, kTitle);
    PageImage image(page);
    int first = -1, last = -1;
    // Walks the heading area one pixel row at a time and keeps the first and last rows that
    // contain link blue.
    for (int y = area.top; y < area.bottom; ++y) {
        RECT row = {area.left, y, area.right, y + 1};
        if (image.Count(row, kBlue) == 0) continue;
        if (first < 0) first = y;
        last = y;
    }
    ASSERT_GE(first, 0) << "the title is drawn in the heading area";
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(page, kTitle, WM_GETFONT, 0, 0)), sizeof font, &font);
    // lfHeight may be negative, hence the absolute value. For a font of height 16 the coloured
    // rows must span more than 24, which a single line does not reach.
    EXPECT_GT(last - first, std::abs(font.lfHeight) * 3 / 2) << "more than one line";
    // The bottom edge is exclusive, hence the - 1: an area from 10 to 60 with text on rows 20 to
    // 49 has 10 rows free on both sides.
    int above = first - area.top, below = area.bottom - 1 - last;
    EXPECT_LE(std::abs(above - below), 4) << "centred: " << above << " above, " << below << " below";
    // Text that filled the whole area would also count as centred, so some space has to remain
    // above it.
    EXPECT_GT(above, 2);
}

TEST_F(TrackPage, WithoutValidInformation) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        COLORREF label;
    };
    // Both files must give the same message and hide both columns, but the picture tells them
    // apart: fields without the marker still give a coloured label, and a file without a block
    // gives a grey one.
    const Case cases[] = {
        {"fields without the marker", shelltest::TrackWithInfo({{'T', "Song"}, {'A', "Ann"}}, false),
         RGB(0x2A, 0x5C, 0xC8)},
        {"no block", {8, 0, 1, 2, 0}, RGB(0x90, 0x90, 0x90)},
    };
    bool first = true;
    for (const Case& c : cases) {
        SheetHost host(PagesFor({Track("plain.trk", c.bytes)}));
        HWND page = host.Page();
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(Text(page, kTitle), L"This TRK file does not contain any\nArtist or Copyright information.") << c.name;
        EXPECT_FALSE(Visible(page, kLabels)) << c.name;
        EXPECT_FALSE(Visible(page, kValues)) << c.name;
        EXPECT_EQ(PixelsOfColour(page, ControlRect(page, kTitle), kBlue), 0) << c.name << ": normal colours";
        EXPECT_EQ(PictureColour(page), c.label) << c.name;
        // Only the first case is captured, since a second picture would overwrite it under the
        // same name.
        if (first) {
            EXPECT_TRUE(shelltest::SaveScreenshot("track-page-no-information.png"));
        }
        first = false;
    }
}

TEST_F(TrackPage, DefaultPictureWithEmptyColumns) {
    // The block is valid but has no text fields, so the heading is empty and the columns stay
    // visible without text, unlike the hidden columns of a file without valid information.
    SheetHost host(PagesFor({Track("default.trk", shelltest::TrackWithInfo({{'G', "!!#5"}}))}));
    HWND page = host.Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page, kTitle), L"");
    EXPECT_TRUE(Visible(page, kLabels));
    EXPECT_EQ(Text(page, kLabels), L"");
    EXPECT_EQ(Text(page, kValues), L"");
    EXPECT_EQ(PictureColour(page), RGB(0xE8, 0x8A, 0x1C));
}

TEST_F(TrackPage, TemplateTextsWhenNothingCanBeRead) {
    std::vector<unsigned char> old = shelltest::TrackWithInfo({{'T', "Old"}});
    // The first byte is the low byte of the version, so the file now says 7 instead of 8 although
    // its block is intact.
    old[0] = 7;
    const std::vector<std::vector<std::string>> selections = {{Track("old.trk", old)}, {}, {folder + "\\gone.trk"}};
    // An older version, an empty selection and a missing file each still get a page, which keeps
    // the placeholder texts of its dialog template.
    for (const auto& files : selections) {
        SheetHost host(PagesFor(files));
        HWND page = host.Page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Text(page, kLabels), L"titles");
        EXPECT_EQ(Text(page, kValues), L"values");
        EXPECT_EQ(Text(page, kTitle), L"");
    }
}

TEST_F(TrackPage, PagesOnlyForOneFile) {
    std::string a = Track("a.trk", shelltest::TrackWithInfo({{'T', "A"}}));
    std::string b = Track("b.trk", shelltest::TrackWithInfo({{'T', "B"}}));
    EXPECT_TRUE(PagesFor({a, b}).empty());
    // With no page handed out, nothing may still hold the handler once PagesFor has released it.
    EXPECT_EQ(shelltest::Shell().canUnloadNow(), S_OK);

    // A sheet that refuses the page: the page is destroyed and the handler
    // released.
    EXPECT_TRUE(PagesFor({a}, RefusePage).empty());
    EXPECT_EQ(shelltest::Shell().canUnloadNow(), S_OK);

    std::vector<HPROPSHEETPAGE> pages = PagesFor({a});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(shelltest::Shell().canUnloadNow(), S_FALSE) << "a page not yet shown keeps the library";
    {
        // The sheet takes over the page, so the reference lasts until the end of this scope, where
        // the sheet is destroyed.
        SheetHost host(pages);
        EXPECT_EQ(shelltest::Shell().canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(shelltest::Shell().canUnloadNow(), S_OK);
}

// Clicks on the title and the picture open only web links, through the
// shell's "open" of the link's protocol (here a recorder program).
TEST_F(TrackPage, LinksOpenOnlyWebAddresses) {
    // The second protocol is registered as well, so that the page opening it by mistake would
    // leave a record, and an empty result means that it was refused.
    shelltest::ProtocolRecorder recorder({"http", "korveltest"});
    struct Case {
        const char* name;
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"web link", "http://korvel.example/ann", true},
        {"another protocol", "korveltest:run", false},
        {"a program", "C:\\windows\\system32\\notepad.exe", false},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        SheetHost host(PagesFor({Track("link.trk", shelltest::TrackWithInfo({{'T', "Linked"}, {'Z', c.link}}))}));
        HWND page = host.Page();
        ASSERT_NE(page, nullptr) << c.name;
        RECT title = ControlRect(page, kTitle);
        RECT picture = ControlRect(page, kPicture);
        for (RECT r : {title, picture}) {
            // The centre is in the page's client coordinates, and the clicks go to the page window
            // itself rather than to the controls.
            LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(page, WM_LBUTTONUP, 0, at);
        }
        // Wait returns as soon as a line arrives, so the long limit costs time only on failure.
        // When nothing should open, the whole 1.5 seconds pass before the empty result counts.
        std::string opened = recorder.Wait(c.opens ? 10000 : 1500);
        if (c.opens) {
            EXPECT_NE(opened.find(c.link), std::string::npos) << c.name << ": " << opened;
        } else {
            EXPECT_EQ(opened, "") << c.name;
        }
    }
}

}  // namespace
