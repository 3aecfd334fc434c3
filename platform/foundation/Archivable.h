#pragma once
// Objects that can be stored in a keyed archive. The archive records the
// object's className() and reads it back into a fresh object of that class:
// encodeWithCoder writes the fields, initWithCoder (the initialiser used
// instead of init()) reads them and answers false when the object cannot be
// made.

#include "platform/foundation/Object.h"

class KeyedArchiver;
class KeyedUnarchiver;

class Archivable : public Object {
public:
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    virtual bool initWithCoder(KeyedUnarchiver& coder) = 0;
};
