#pragma once
// Writes every picture of the picture catalogue as it would load in the game
// (a hand-made file where one exists, else drawn from its entry) to
// DIR/<Name>.png, for authors to look at. The resource roots in force say
// which content is written.
#include <iosfwd>
#include <string>

namespace app {

// 0 when every picture was written; 1 (each failure named on err) otherwise.
int RenderPictures(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace app
