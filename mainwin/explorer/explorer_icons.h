#pragma once

// The pictures of the explorer's nodes: one of the style's standard icons for each image index.

class QIcon;

// The icon of the image index (explorer.h), taken from the application's style once for each
// kind, when first drawn, and shared by every node after: asking the style afresh searches the
// icon theme's folders each time. A new application style is asked anew.
const QIcon& ExplorerIcon(int image);
