#pragma once
// The style's standard icons, read once per application: a standard icon is decoded from its
// image files each time a style is asked for it, and every window of the module asks for its
// tool icons each time a host call builds it.

#include <QIcon>
#include <QStyle>

namespace korvex {

/// `style`'s icon `which`, decoded on the first request and shared afterwards; kept until the
/// application object goes.
QIcon CachedStandardIcon(QStyle* style, QStyle::StandardPixmap which);

/// `style`'s icon `which` for a window that may be built long before it is shown: a non-null
/// icon at once, so that buttons take the same size as with the real icon, whose images are
/// decoded (through CachedStandardIcon) only when the icon is first drawn or measured.
QIcon DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which);

}  // namespace korvex
