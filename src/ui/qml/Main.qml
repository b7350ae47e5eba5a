import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Orvane

// The one window: every page lives in the stack, dialogs above it, the loading overlay above all.
Window {
    id: root
    width: 390
    height: 670
    color: ColorUtils.bgColor
    title: Shell.appName

    property alias stack: stack
    property alias consentDialog: consentDialog
    property alias updateDialog: updateDialog
    property bool consentChecked: false

    // A tap nothing else handles takes the focus away from any text field.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            root.contentItem.forceActiveFocus()
            mouse.accepted = false
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: HomePage {}
    }

    ConsentDialog {
        id: consentDialog
        objectName: "consentDialog"
        blurSource: stack
        onOpenDocument: document => stack.push(agreementPage, { document: document })
    }

    UpdateDialog {
        id: updateDialog
        objectName: "updateDialog"
    }

    Component {
        id: agreementPage
        AgreementPage {}
    }

    LoadingOverlay {}

    Connections {
        target: Shell
        function onUpdatePromptRequested() { updateDialog.open() }
    }

    // The consent check runs once per process, after the first frame is on screen.
    onFrameSwapped: {
        if (consentChecked)
            return
        consentChecked = true
        if (Shell.consentNeeded())
            consentDialog.open()
    }
}
