#pragma once
// Cutting a sheet anew around the copies it carries. The cuts of a sheet's
// tree may part its empty room into pieces none of which holds a part,
// while other through cuts around the same copies would leave a piece that
// does. Here the copies stay exactly where they are and only the cuts
// change: room for the part is looked for as a saw leaves it beside the
// copies (the strips beside their extent across the whole area, then the
// areas that the through cuts between groups of copies part off, each
// looked at alike; under a first-cut rule the sheet's first cuts run that
// way), and the sheet's tree is built again from the copies with the part
// in that room.

#include <memory>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

// A new sheet of the layout's stock, policy and marks whose tree holds every
// copy of `layout` in its place and one copy of `part` more, cut by through
// cuts one kerf wide that keep the stock's first-cut rule; null when no room
// reachable so holds the part (the layout is only read). `roomFound`, when
// given, tells whether room was found (a null answer then means that no
// tree around it kept every copy in place).
std::unique_ptr<OptTopLevelLayout> RecutWithPart(
    const OptTopLevelLayout& layout, const PartProxy& part, bool* roomFound = nullptr);

} // namespace optimization
