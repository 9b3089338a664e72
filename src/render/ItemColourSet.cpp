/*
 * Chooses the colour set a line draws with from its enabled state and the selected index, then
 * resolves that set's OLE colours to ARGB.
 */
#include "render/ItemColourSet.h"

#include "model/ItemColors.h"
#include "model/Line.h"
#include "render/Colors.h"

namespace nuv::render {

ItemColourSet resolveItemColours(IAItemColors* colours)
{
    model::ItemColorsState values;  // the defaults of a new set
    // Without a set the four values keep their initial defaults and still go through the same
    // conversion below.
    if (colours) {
        colours->get_BackColor(&values.backColor);
        colours->get_BorderColor(&values.borderColor);
        colours->get_CaptionColor(&values.captionColor);
        colours->get_CaptionBackColor(&values.captionBackColor);
    }
    return {argbFromOleColor(values.backColor), argbFromOleColor(values.borderColor),
            argbFromOleColor(values.captionColor), argbFromOleColor(values.captionBackColor)};
}

ItemColourSet lineColourSet(const model::Line& line, LONG selectedIndex)
{
    // Must stay ahead of the selection test, or a disabled line that is selected would take the
    // selected colours.
    if (line.state().enabled == VARIANT_FALSE)
        return resolveItemColours(line.disableColors());
    if (line.index() == selectedIndex)
        return resolveItemColours(line.selectedColors());
    return resolveItemColours(line.colors());
}

}  // namespace nuv::render
