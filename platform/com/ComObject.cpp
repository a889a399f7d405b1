/*
 * The last Release deletes the object through its virtual destructor.
 */
#include "platform/com/ComObject.h"

ComObject::~ComObject() = default;

uint32_t ComObject::AddRef()
{
    return ++refs_;
}

uint32_t ComObject::Release()
{
    const uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}
