import QtQuick
import Orvane

// The home page's diagonal blue-grey wash.
GradientFill {
    stops: [0.0, "#1B2638", 0.55, "#10172A", 1.0, ColorUtils.bgColor]
}
