/*
 * Keeps a count of the boxes already read and copies out the texts past it; without a headless
 * backend the count stays and the result is empty.
 */
#include "render/MessageBoxLog.h"

#include "platform/backend/headless/HeadlessBackend.h"

namespace render {

MessageBoxLog::MessageBoxLog()
{
    if (const auto* headless = plt::backend::headlessBackend())
        seen_ = headless->messageBoxes().size();
}

std::vector<std::string> MessageBoxLog::take()
{
    std::vector<std::string> texts;
    if (const auto* headless = plt::backend::headlessBackend()) {
        const auto& boxes = headless->messageBoxes();
        for (; seen_ < boxes.size(); ++seen_)
            texts.push_back(boxes[seen_].text);
    }
    return texts;
}

} // namespace render
