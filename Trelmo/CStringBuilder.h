#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <vector>

// A growable text buffer: text is appended, inserted and removed in place and taken out once with ToString.
// Sizes: Capacity and EnsureCapacity count bytes (two per UTF-16 code unit); Length, Chars, Insert and Remove count
// characters from 0. The buffer grows linearly, by BufferBump bytes at a time.
class CStringBuilder : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(int BufferBump READ BufferBump WRITE setBufferBump)
    Q_PROPERTY(int Capacity READ Capacity WRITE setCapacity)
    Q_PROPERTY(int Length READ Length WRITE setLength)

public:
    CStringBuilder();

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // 0 or less is ignored; an odd step is raised by one.
    void setBufferBump(int32_t newVal);
    int32_t BufferBump() const { return bufferBump_; }
    // Resizes the buffer to newVal bytes raised to a multiple of BufferBump (it may shrink and cut the text);
    // 0 or less is ignored.
    void setCapacity(int32_t newVal);
    int32_t Capacity() const { return capacity_; }
    // Replaces the character at position by the first character of newVal (error 5 for an empty text).
    void setChars(int32_t position, const QString& newVal);
    void setChars(const QString& newVal) { setChars(0, newVal); }
    QString Chars(int32_t position = 0) const;
    // A longer length takes in whatever the buffer holds past the old end; negative values are ignored.
    void setLength(int32_t newVal);
    int32_t Length() const { return textBytes_ / 2; }
    CStringBuilder& Append(const QString& newText);
    int32_t EnsureCapacity(int32_t newVal);
    CStringBuilder& Insert(int32_t startIndex, const QString& newText);
    CStringBuilder& Remove(int32_t startIndex, int32_t length = 1);
    QString ToString() const;

private:
    void SwapBuffers();
    void resizeTo(int64_t bytes);
    int32_t bytesFor(int64_t characters) const;

    int32_t bufferBump_ = 2048;
    int32_t textBytes_ = 0;
    int32_t capacity_ = 2048;
    // Code units, Capacity / 2 of them. The scratch buffer is Insert's work space, as large as the buffer whenever
    // Insert uses it.
    std::vector<char16_t> buffer_;
    std::vector<char16_t> scratch_;
};
