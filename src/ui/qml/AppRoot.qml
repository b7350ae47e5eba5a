import QtQuick
import QtQuick.Controls
import Orvane

// The application root: every page lives in the stack, dialogs above it, the loading overlay
// above all. Dialogs are made when first needed.
Item {
    id: app
    objectName: "appRoot"
    property alias stack: stack
    property bool consentChecked: false

    // A tap nothing else handles takes the focus away from any text field.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            app.forceActiveFocus()
            mouse.accepted = false
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: HomePage {}
    }

    Loader {
        id: consent
        active: false
        sourceComponent: ConsentDialog {
            objectName: "consentDialog"
            blurSource: stack
            onOpenDocument: document => stack.push(agreementPage, { document: document })
        }
        onLoaded: (item as ConsentDialog).open()
    }

    Loader {
        id: update
        active: false
        sourceComponent: UpdateDialog { objectName: "updateDialog" }
        onLoaded: (item as UpdateDialog).open()
    }

    Component {
        id: agreementPage
        AgreementPage {}
    }

    LoadingOverlay {}

    Connections {
        target: Shell
        function onUpdatePromptRequested() {
            if (update.item)
                (update.item as UpdateDialog).open()
            else
                update.active = true
        }
    }

    // The consent check runs once per process, after the root's first frame is on screen.
    Connections {
        target: app.Window.window
        function onFrameSwapped() {
            if (app.consentChecked)
                return
            app.consentChecked = true
            if (Shell.consentNeeded())
                consent.active = true
        }
    }
}
