/*
 * Builds the text of desktop entries in memory. An Exec value passes through two layers in a fixed
 * order: quoteExecArgument works on each argument, then escapeString on the joined line, so a
 * reader has to undo them in reverse. The other variable values get only the string layer, which
 * also keeps a newline in a name from starting a new key line.
 */
#include "tools/progman/DesktopEntry.h"

namespace progman {

namespace {

bool isReserved(char c)
{
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

} // namespace

std::string escapeString(std::string_view value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be dropped as control characters.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                out += c;
            break;
        }
    }
    return out;
}

std::string quoteExecArgument(std::string_view argument)
{
    std::string percents;
    for (char c : argument) {
        percents += c;
        if (c == '%')
            percents += '%';
    }
    // An empty argument must become "" or it would vanish between the separating spaces.
    bool quote = argument.empty();
    for (char c : argument)
        quote = quote || isReserved(c);
    if (!quote)
        return percents;
    std::string out = "\"";
    for (char c : percents) {
        // The argument $5 becomes "\$5" here, and escapeString then writes it to the file as
        // "\\$5".
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string applicationEntryText(const ApplicationEntry& entry)
{
    std::string exec;
    for (const std::string& argument : entry.exec) {
        if (!exec.empty())
            exec += ' ';
        exec += quoteExecArgument(argument);
    }
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += "Name=" + escapeString(entry.name) + "\n";
    text += "Exec=" + escapeString(exec) + "\n";
    text += "Icon=" + escapeString(entry.icon) + "\n";
    if (!entry.workingDirectory.empty())
        text += "Path=" + escapeString(entry.workingDirectory) + "\n";
    text += "Terminal=false\n";
    return text;
}

std::string directoryEntryText(std::string_view name)
{
    return "[Desktop Entry]\n"
           "Type=Directory\n"
           "Version=1.0\n"
           "Name="
        + escapeString(name)
        + "\n"
          "Icon=folder\n";
}

} // namespace progman
