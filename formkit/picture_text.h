#pragma once

#include <QString>

namespace quilox {

// The words of an embedded picture, one item a line in reading order, as the
// artwork tool wrote them beside it (":/artwork/menu.txt" for menu.jpg). A
// picture without its words is a build fault and ends the program.
QString pictureText(const char *pictureResource);

} // namespace quilox
