#pragma once
// A control or dataset made with its documented name as its objectName.

#include <QObject>

namespace Kavrel::Inquiries {

template <class T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace Kavrel::Inquiries
