#include "render/RenderMain.h"

#include "effects/EffectRegistry.h"
#include "demo/EffectNames.h"
#include "render/RenderOptions.h"
#include "render/ShowRender.h"
#include "render/StagedOutput.h"
#include "render/TransitionRender.h"

#include "PeltranoVersion.h"

#include <ostream>
#include <random>

namespace render {

namespace {

RenderResult renderPass(const RenderOptions& options, RenderIo& io, const RenderPass& pass)
{
    return options.isShow() ? renderShow(options, io, pass) : renderTransition(options, io, pass);
}

// A GIF's palette is made by a first, quiet rendering, which goes into a file beside the
// output that is removed at the end; the second rendering writes the GIF.
RenderResult renderGif(const RenderOptions& options, RenderIo& io)
{
    std::string error;
    const auto palette = StagedOutput::create(options.out + ".palette", StagedOutput::Kind::File, error);
    if (!palette)
        return failure(kExitNoOutput, error);
    std::ostream quiet(nullptr);
    RenderIo colourIo{io.out, quiet, io.progressBar, nullptr, &io.err, "colours "};
    if (RenderResult r = renderPass(options, colourIo, {RenderPass::Kind::GifColours, palette->temporary()}); !r.done())
        return r;
    return renderPass(options, io, {RenderPass::Kind::GifFrames, palette->temporary()});
}

} // namespace

int runRender(std::span<const std::string> args, RenderIo& io)
{
    effects::RegisterEffectRoutines();
    const ParsedOptions parsed = parseOptions(args);
    if (parsed.options.help) {
        io.out << usageText();
        return kExitDone;
    }
    if (parsed.options.version) {
        io.out << "peltrano-render " << peltrano::kVersion << '\n';
        return kExitDone;
    }
    if (parsed.options.listEffects) {
        io.out << demo::effectListText();
        return kExitDone;
    }
    RenderOptions options = parsed.options;
    // Both renderings of a GIF choose the same effects and the same order.
    if ((options.randomEffects() || options.show.shuffle) && !options.seed)
        options.seed = std::random_device()();
    RenderResult result;
    if (!parsed.error.empty())
        result = failure(kExitBadArguments, parsed.error + " (--help tells more)");
    else if (options.outputKind == OutputKind::Gif && !io.sink)
        result = renderGif(options, io);
    else
        result = renderPass(options, io, {});
    if (!result.done())
        io.err << "peltrano-render: " << result.message << '\n';
    return result.exitCode;
}

} // namespace render
