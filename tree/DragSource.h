#pragma once

#include <QString>

class QMimeData;

// A drag inside the main window carries the name of the control it started
// from ("lstTables", "treMain") in data of this program's own type.
inline constexpr char DragSourceMimeType[] = "application/x-halvek-drag-source";

QMimeData* NewDragSourceData(const QString& sourceName);
// The source control's name; empty for data of any other kind.
QString DragSourceName(const QMimeData* data);
