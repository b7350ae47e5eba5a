import QtQuick
import Orvane

// The home page's diagonal blue-grey wash: its background, and all the window shows while
// start-up is still under way.
GradientFill {
    stops: [0.0, "#1B2638", 0.55, "#10172A", 1.0, ColorUtils.bgColor]
}
