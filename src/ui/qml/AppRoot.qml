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

    // The dialogs and the legal page are made from their files when first wanted: naming their
    // types here would load them, and everything they use, with the root.
    Loader {
        id: consent
        active: false
        onLoaded: (item as Popup).open()
    }
    function askForConsent() {
        consent.setSource(Qt.resolvedUrl("dialogs/ConsentDialog.qml"),
                          { objectName: "consentDialog", blurSource: stack })
        consent.active = true
    }
    Connections {
        target: consent.item
        function onOpenDocument(document) { app.openLegalDocument(document, true) }
        // Once answered, the dialog and its window-sized blur are let go.
        function onClosed() { consent.active = false }
    }

    Loader {
        id: update
        active: false
        onLoaded: (item as Popup).open()
    }

    // Opens legal document 1, 2 or 3. From a dialog the page is made above the dialog (pages
    // live under the dialogs); otherwise it is a page of the stack, pushed without a transition.
    function openLegalDocument(document, fromDialog) {
        const file = Qt.resolvedUrl("pages/AgreementPage.qml")
        if (!fromDialog) {
            stack.push(file, { document: document }, StackView.Immediate)
            return
        }
        const component = Qt.createComponent(file)
        if (component.status === Component.Ready)
            component.createObject(Overlay.overlay, { document: document, z: 1000,
                                                      width: app.width, height: app.height })
        else
            console.warn("cannot make", file, component.errorString())
    }

    // A page by its file, over the current one, and back (the start-up benchmark's tour).
    function openPage(url) { stack.push(url, {}, StackView.Immediate) }
    function closeTopPage() { stack.pop(StackView.Immediate) }

    LoadingOverlay {}

    Connections {
        target: Shell
        function onUpdatePromptRequested() {
            if (update.item)
                (update.item as Popup).open()
            else {
                update.setSource(Qt.resolvedUrl("dialogs/UpdateDialog.qml"), { objectName: "updateDialog" })
                update.active = true
            }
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
                app.askForConsent()
        }
    }
}
