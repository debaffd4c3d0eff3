// The renderer object: its engine objects and settings, and its
// installation as the renderer of every Apply call.
#include "fxoffline/DSPRenderer.h"

#include <memory>

CDSPRenderer::CDSPRenderer() { Reset(); }

CDSPRenderer::~CDSPRenderer() { CloseObjects(); }

void CDSPRenderer::Reset()
{
    CloseObjects();
    m_showProgress = 1;
    m_sinkBufferIsEngines = 1;
    m_blockLength = 128;
}

// Each pointer is nulled once released, so the destructor can run this again after Reset without a
// double release; the constructor's call finds them still null.
void CDSPRenderer::CloseObjects()
{
    AudioObjectClose(m_source);
    AudioObjectClose(m_sink);
    m_source = m_sink = nullptr;
    for (PtrList** list : {&m_extraInputs, &m_extraOutputs}) {
        // The objects are closed first, since the list is what still points to them.
        for (int32_t i = 0; i < PtrListCount(*list); ++i)
            AudioObjectClose(static_cast<AudioObject*>(PtrListGet(*list, i)));
        PtrListFree(*list);
        *list = nullptr;
    }
    AudioFormatFree(m_sourceFormat);
    AudioFormatFree(m_sinkFormat);
    m_sourceFormat = m_sinkFormat = nullptr;
    FreeScratch();
}

void CDSPRenderer::FreeScratch()
{
    AudioFree(m_scratchIn);
    AudioFree(m_scratchOut);
    m_scratchIn = m_scratchOut = nullptr;
}

void InstallDSPRenderer()
{
    // The lambda captures nothing and makes a new renderer per call, so renders share no engine
    // objects.
    SetDSPRendererFactory([] { return std::unique_ptr<DSPRenderOps>(new CDSPRenderer); });
}
