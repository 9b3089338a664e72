#include "ProjectDocument.h"

#include <algorithm>
#include <array>

namespace nuv::tools {
namespace {

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string element(const char* name, const std::string& value) { return std::string("<") + name + ">" + value + "</" + name + ">"; }
std::string element(const char* name, long value) { return element(name, std::to_string(value)); }

// OLE colours (0x00BBGGRR): a light body, a darker wave of the same hue.
struct Palette {
    long body, bodyEnd, wave;
};
constexpr std::array<Palette, 4> kPalettes{{
    {0xF0C890, 0xFAEBD7, 0x804010},  // blue
    {0xA0E0A0, 0xE0F5E0, 0x206020},  // green
    {0x80C8F8, 0xDCEEFC, 0x104080},  // orange
    {0xE0A0D0, 0xF5E0F0, 0x602060},  // purple
}};
constexpr long kBlack = 0x000000;
constexpr long kSelectedBody = 0xFFE0C0;
constexpr long kBoundary = 0x404040;
constexpr long kSelectedBoundary = 0xC00000;

}  // namespace

std::string ProjectDocument::text() const
{
    LONG longest = 0;
    for (const Line& line : lines)
        longest = std::max(longest, line.clip.end);
    const LONG maxPos = std::max<LONG>(longest, 1);

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lines>\n";
    out += "  " + element("StartView", 0L) + element("EndView", maxPos) + "\n";
    out += "  " + element("MaxPos", maxPos) + element("MinPos", 0L) + element("RecalcFramerate", frameRate) + "\n";
    out += "  " + element("FullZoom", 0L) + element("Envelope", 0L) + "\n";
    out += "  <Items>\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const Clip& clip = line.clip;
        const Palette& colours = kPalettes[i % kPalettes.size()];
        out += "    <Effect>\n";
        out += "      " + element("Caption", escaped(line.caption)) + element("Checked", -1L) + element("Enabled", -1L) +
               element("Height", 60L) + "\n";
        out += "      <Selections>\n        <Selection>\n";
        out += "          " + element("Start", clip.start) + element("End", clip.end) + "\n";
        out += "          " + element("Color", colours.body) + element("ColorEnd", colours.bodyEnd) +
               element("SelectedColor", kSelectedBody) + element("SelectedColorEnd", colours.bodyEnd) +
               element("ActivedColor", colours.body) + element("ActivedColorEnd", colours.bodyEnd) + "\n";
        out += "          " + element("BoundaryColor", kBoundary) + element("SelectedBoundaryColor", kSelectedBoundary) +
               element("ActivedBoundaryColor", kSelectedBoundary) + element("WaveColor", colours.wave) +
               element("TextColor", kBlack) + "\n";
        out += "          " + element("CountChannels", clip.channels) + element("StartMSec", clip.startMSec) +
               element("EndMSec", clip.endMSec) + element("Samples", clip.samples) + "\n";
        out += "          " + element("Text", escaped(line.caption)) + "\n";
        out += "          " + element("FileName", escaped(clip.fileName)) + "\n";
        out += "          " + element("OutFileName", escaped(clip.outFileName)) + "\n";
        out += "        </Selection>\n      </Selections>\n    </Effect>\n";
    }
    out += "  </Items>\n</Lines>\n";
    return out;
}

}  // namespace nuv::tools
