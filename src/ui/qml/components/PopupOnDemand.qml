import QtQuick
import QtQuick.Controls

// A popup made the first time it is wanted, not with its page: a page opened and closed again
// never builds it (nor loads what its texts need, such as another script's font). Once made, it
// stays for later openings.
Loader {
    active: false
    // The popup, made now if it was not yet.
    function popup(): Popup {
        active = true
        return item as Popup
    }
    function open() { popup().open() }
    function close() {
        if (item)
            (item as Popup).close()
    }
}
