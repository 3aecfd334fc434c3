/*
 * Implements reference counting, autorelease and the default description for Object.
 */
#include "platform/foundation/Object.h"

#include <cassert>
#include <cstdio>

#include "platform/foundation/AutoreleasePool.h"

void Object::release() {
    // acq_rel makes other threads' earlier writes visible before the delete; only the release that
    // takes the count from 1 to 0 deletes.
    uint32_t before = refCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release() of an object that has no references left");
    if (before == 1) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

std::string Object::description() const { return describeObject(this); }

std::string describeObject(const Object* object, const std::string& fields) {
    char head[160];
    // For example "<NSNotification = 0x...", with " | " and the fields added when given.
    std::snprintf(head, sizeof head, "<%s = %p", object->className(), static_cast<const void*>(object));
    std::string text = head;
    if (!fields.empty()) text += " | " + fields;
    return text + ">";
}
