// The program's icon for its windows: the PNG files of the resources (16 to 256 pixels), each decoded only
// when a window system asks for its size, not all of them at start-up.
#pragma once

#include <QIcon>

QIcon WindowIcon();
