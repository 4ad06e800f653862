#include "render/Outputs.h"

#include "render/FinalPngSink.h"
#include "render/FolderSink.h"
#include "render/VideoSink.h"

namespace render {

std::unique_ptr<FrameSink> makeSink(const RenderOptions& options, const RenderPass& pass)
{
    switch (options.outputKind) {
    case OutputKind::Folder: return std::make_unique<FolderSink>(options.out, options.writePngs);
    case OutputKind::Png: return std::make_unique<FinalPngSink>(options.out);
    case OutputKind::Gif:
    case OutputKind::Mp4:
    case OutputKind::Webm: return std::make_unique<VideoSink>(options, pass);
    }
    return nullptr;
}

} // namespace render
