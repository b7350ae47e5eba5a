import QtQuick
import Orvane

// Two faint sine lines across the card at 15 % and 85 % of its height and four small dots.
// A changing phase slides the painted lines sideways and moves the dots; nothing is repainted.
Item {
    id: wavesLayer
    property color color: "#FF6B6B"
    property real phase: 0 // 0 to 1: one wavelength of travel
    readonly property real wavelength: 120

    Repeater {
        model: [0.15, 0.85]
        Item {
            required property real modelData
            required property int index
            clip: true
            width: wavesLayer.width
            height: 16
            y: wavesLayer.height * modelData - height / 2
            WaveLine {
                width: parent.width + wavesLayer.wavelength
                height: parent.height
                waves: width / wavesLayer.wavelength
                lineWidth: 1.5
                color: Qt.rgba(wavesLayer.color.r, wavesLayer.color.g, wavesLayer.color.b, 0.16)
                x: -wavesLayer.wavelength * ((wavesLayer.phase + index * 0.5) % 1)
            }
        }
    }
    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real drift: Math.sin(2 * Math.PI * (wavesLayer.phase + index / 4))
            width: 4 + (index % 2) * 2
            height: width
            radius: width / 2
            color: Qt.rgba(wavesLayer.color.r, wavesLayer.color.g, wavesLayer.color.b, 0.3)
            x: wavesLayer.width * (0.12 + 0.24 * index) + 8 * drift
            y: wavesLayer.height * [0.3, 0.62, 0.4, 0.7][index] + 5 * drift
        }
    }
}
