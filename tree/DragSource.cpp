/*
 * Stores a control's name as UTF-8 under the program's own MIME type and reads it back, empty for
 * other data.
 */
#include "DragSource.h"

#include <QMimeData>

QMimeData* NewDragSourceData(const QString& sourceName) {
    auto* data = new QMimeData;
    data->setData(DragSourceMimeType, sourceName.toUtf8());
    return data;
}

QString DragSourceName(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(DragSourceMimeType)) {
        return {};
    }
    return QString::fromUtf8(data->data(DragSourceMimeType));
}
