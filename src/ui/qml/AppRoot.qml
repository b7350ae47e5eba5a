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

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: HomePage {}
        property int lastDepth: 1
        onDepthChanged: {
            if (depth < lastDepth)
                Shell.pageClosed()
            lastDepth = depth
        }
    }

    Loader {
        id: consent
        active: false
        sourceComponent: ConsentDialog {
            objectName: "consentDialog"
            blurSource: stack
            onOpenDocument: document => app.openLegalDocument(document, true)
        }
        onLoaded: (item as ConsentDialog).open()
    }
    // Once answered, the dialog and its window-sized blur are let go.
    Connections {
        target: consent.item
        function onClosed() { consent.active = false }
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
    // Opens legal document 1, 2 or 3. From a dialog the page is made above the dialog (pages
    // live under the dialogs); otherwise it is a page of the stack, pushed without a transition.
    function openLegalDocument(document, fromDialog) {
        if (fromDialog)
            agreementPage.createObject(Overlay.overlay, { document: document, z: 1000,
                                                          width: app.width, height: app.height })
        else
            stack.push(agreementPage, { document: document }, StackView.Immediate)
    }

    // A page by its file, over the current one, and back (the start-up benchmark's tour).
    function openPage(url) { stack.push(url, {}, StackView.Immediate) }
    function closeTopPage() { stack.pop(StackView.Immediate) }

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
        enabled: !app.consentChecked && Shell.rootReady // one frame is all it waits for
        function onFrameSwapped() {
            if (app.consentChecked)
                return
            app.consentChecked = true
            if (Shell.consentNeeded())
                consent.active = true
        }
    }
}
