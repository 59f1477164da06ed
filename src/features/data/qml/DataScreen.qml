import QtQuick
import Elmaro

// The data page: backups and the CSV files.
PlaceholderPage {
    title: "Import & export"
}
