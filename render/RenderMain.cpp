#include "render/RenderMain.h"

#include "effects/EffectRegistry.h"
#include "render/EffectNames.h"
#include "render/RenderOptions.h"
#include "render/ShowRender.h"
#include "render/TransitionRender.h"

namespace render {

int runRender(std::span<const std::string> args, RenderIo& io)
{
    effects::RegisterEffectRoutines();
    const ParsedOptions parsed = parseOptions(args);
    if (parsed.options.help) {
        io.out << usageText();
        return kExitDone;
    }
    if (parsed.options.listEffects) {
        io.out << effectListText();
        return kExitDone;
    }
    RenderResult result;
    if (!parsed.error.empty())
        result = failure(kExitBadArguments, parsed.error + " (--help tells more)");
    else if (parsed.options.isShow())
        result = renderShow(parsed.options, io);
    else
        result = renderTransition(parsed.options, io);
    if (!result.done())
        io.err << "peltrano-render: " << result.message << '\n';
    return result.exitCode;
}

} // namespace render
