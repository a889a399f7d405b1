/*
 * Keeps text as UTF-16 code units in a vector whose byte size is always Capacity, with textBytes_
 * marking how many of those bytes hold text; Length is that count halved. Every growth path
 * (setCapacity, EnsureCapacity, setLength, Append and Insert) ends in resizeTo. It rounds the
 * request up to a multiple of BufferBump and raises overflow beyond the largest 32-bit byte count.
 * Insert builds its result in a second vector and swaps the two, while Remove shifts the tail down
 * in place. Bounds errors carry the method's name and a description.
 */
#include "Trelmo/CStringBuilder.h"

#include "platform/base/ComError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {
// The largest byte count an int32_t can hold; every size is checked against it before it is
// narrowed back to int32_t.
constexpr int64_t kMaxBytes = std::numeric_limits<int32_t>::max();

[[noreturn]] void raiseRange(const char* source, const char* description)
{
    throw ComError(ErrorNumbers::StringBuilderRange, QString::fromLatin1(source), QString::fromLatin1(description));
}

[[noreturn]] void raiseOverflow()
{
    throw ComError::standard(ErrorNumbers::Overflow);
}
} // namespace

// Each buffer starts with 1024 code units, matching the initial Capacity of 2048 bytes.
CStringBuilder::CStringBuilder() : buffer_(1024, 0), scratch_(1024, 0) {}

QUuid CStringBuilder::classId()
{
    static const QUuid id = QUuid::fromString(u"{1CBD90CB-EB8C-4A67-9841-F7A16A91678D}");
    return id;
}

QUuid CStringBuilder::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{6A773758-5EE0-4CBE-9973-DAD274972483}");
    return id;
}

bool CStringBuilder::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

void CStringBuilder::setBufferBump(int32_t newVal)
{
    if (newVal <= 0)
        return;
    int64_t bump = newVal;
    // An even step keeps every capacity an even byte count, so it splits into whole code units; a
    // step of 7 becomes 8.
    if (bump % 2 != 0)
        ++bump;
    // Only 2147483647, which is odd, can reach this: raised to 2147483648, it no longer fits.
    if (bump > kMaxBytes)
        raiseOverflow();
    bufferBump_ = static_cast<int32_t>(bump);
}

void CStringBuilder::setCapacity(int32_t newVal)
{
    if (newVal > 0)
        resizeTo(newVal);
}

void CStringBuilder::resizeTo(int64_t bytes)
{
    // Rounds up to a multiple of the step: with the default 2048, a request of 3000 bytes gives
    // 4096 and one of 2048 stays 2048.
    const int64_t size = (bytes + bufferBump_ - 1) / bufferBump_ * bufferBump_;
    if (size > kMaxBytes)
        raiseOverflow();
    const size_t units = static_cast<size_t>(size / 2);
    try {
        // New code units are 0; a failed allocation leaves the buffer as it was.
        buffer_.resize(units);
        // Memory is handed back only when the new size is under half of what the vector holds, so
        // small trims keep their allocation.
        if (units < buffer_.capacity() / 2)
            buffer_.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        throw ComError::standard(7);
    }
    // The scratch buffer's content is never kept, so it is sized again only when Insert needs it.
    scratch_ = std::vector<char16_t>();
    capacity_ = static_cast<int32_t>(size);
    // Shrinking below the text cuts it: with 4096 bytes of text, a Capacity of 2048 leaves Length
    // 1024.
    textBytes_ = std::min(textBytes_, capacity_);
}

int32_t CStringBuilder::bytesFor(int64_t characters) const
{
    // Each character takes two bytes, so lengths from 1073741824 characters on overflow.
    if (characters * 2 > kMaxBytes)
        raiseOverflow();
    return static_cast<int32_t>(characters * 2);
}

void CStringBuilder::setChars(int32_t position, const QString& newVal)
{
    if (position < 0 || position >= Length())
        raiseRange("CStringBuilder.Chars", "Tried assigning character past end of buffer.");
    if (newVal.isEmpty())
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    // Only the first code unit of newVal is stored; the rest is ignored.
    buffer_[static_cast<size_t>(position)] = newVal.at(0).unicode();
}

QString CStringBuilder::Chars(int32_t position) const
{
    if (position < 0 || position >= Length())
        raiseRange("CStringBuilder.Chars", "Tried reading character past end of buffer.");
    return QString(QChar(buffer_[static_cast<size_t>(position)]));
}

void CStringBuilder::setLength(int32_t newVal)
{
    if (newVal < 0)
        return;
    const int32_t bytes = bytesFor(newVal);
    // The capacity only grows here; a shorter length keeps the capacity and the old characters
    // past the new end.
    if (bytes > capacity_)
        setCapacity(bytes);
    textBytes_ = bytes;
}

CStringBuilder& CStringBuilder::Append(const QString& newText)
{
    const int64_t added = bytesFor(newText.size());
    // An empty text changes nothing and allocates nothing.
    if (added == 0)
        return *this;
    const int64_t total = textBytes_ + added;
    if (total > kMaxBytes)
        raiseOverflow();
    // The buffer grows before the copy so it has room for total bytes; the copy starts at the
    // current end, textBytes_ / 2 code units in.
    EnsureCapacity(static_cast<int32_t>(total));
    std::memcpy(buffer_.data() + textBytes_ / 2, newText.utf16(), static_cast<size_t>(added));
    textBytes_ = static_cast<int32_t>(total);
    return *this;
}

int32_t CStringBuilder::EnsureCapacity(int32_t newVal)
{
    if (newVal > capacity_)
        setCapacity(newVal);
    return capacity_;
}

CStringBuilder& CStringBuilder::Insert(int32_t startIndex, const QString& newText)
{
    if (startIndex < 0 || startIndex > Length())
        raiseRange("CStringBuilder.Insert", "Argument(s) out of range.");
    const int64_t added = bytesFor(newText.size());
    if (added == 0)
        return *this;
    const int64_t total = textBytes_ + added;
    if (total > kMaxBytes)
        raiseOverflow();
    EnsureCapacity(static_cast<int32_t>(total));
    try {
        // Every resize empties the scratch vector, so it is brought back to the buffer's size
        // here, and the swap below leaves buffer_ at Capacity / 2 code units.
        scratch_.resize(buffer_.size());
    } catch (const std::bad_alloc&) {
        throw ComError::standard(7);
    }
    const size_t head = static_cast<size_t>(startIndex);
    const size_t inserted = static_cast<size_t>(newText.size());
    const size_t tail = static_cast<size_t>(Length()) - head;
    // Three copies lay out the head, the new text and the old tail: inserting "XY" at 1 into "abc"
    // gives "aXYbc".
    std::memcpy(scratch_.data(), buffer_.data(), head * 2);
    std::memcpy(scratch_.data() + head, newText.utf16(), inserted * 2);
    std::memcpy(scratch_.data() + head + inserted, buffer_.data() + head, tail * 2);
    SwapBuffers();
    textBytes_ = static_cast<int32_t>(total);
    return *this;
}

CStringBuilder& CStringBuilder::Remove(int32_t startIndex, int32_t length)
{
    if (startIndex < 0 || length < 0 || static_cast<int64_t>(startIndex) + length > Length())
        raiseRange("CStringBuilder.Remove", "Argument(s) out of range.");
    if (length == 0)
        return *this;
    const size_t from = static_cast<size_t>(startIndex) + static_cast<size_t>(length);
    const size_t tail = static_cast<size_t>(Length()) - from;
    // memmove is used because source and target overlap: removing 2 characters at 1 from "abcde"
    // moves "de" down and gives "ade".
    std::memmove(buffer_.data() + startIndex, buffer_.data() + from, tail * 2);
    textBytes_ -= length * 2;
    return *this;
}

QString CStringBuilder::ToString() const
{
    // Only the first Length code units are taken; the capacity past them is not part of the text.
    return QString(reinterpret_cast<const QChar*>(buffer_.data()), Length());
}

void CStringBuilder::SwapBuffers()
{
    buffer_.swap(scratch_);
}
