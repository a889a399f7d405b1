#pragma once

#include "platform/base/ComError.h"
#include "platform/base/Variant.h"

#include <QHash>
#include <QString>
#include <cmath>
#include <list>
#include <vector>

// An ordered collection indexed from 1, whose items may also be stored under a text key compared without regard
// to case. Errors are the language runtime's: 9 for a position out of range, 5 for a key it does not hold (or a
// text where it has no keys), 457 for a key it holds already.
// Removal by key is O(1); access by position rebuilds a position index after removals, once.
template <class T>
class Collection {
public:
    struct Entry {
        T item;
        QString key; // empty for an item stored without a key
    };
    using iterator = typename std::list<Entry>::iterator;
    using const_iterator = typename std::list<Entry>::const_iterator;

    Collection() = default;
    // The key and position indexes point into the list, so a copy builds its own.
    Collection(const Collection& other)
    {
        for (const Entry& e : other.entries_)
            add(e.item, e.key);
    }
    Collection& operator=(const Collection& other)
    {
        if (this != &other) {
            Collection copy(other);
            swap(copy);
        }
        return *this;
    }
    Collection(Collection&& other) noexcept { swap(other); }
    Collection& operator=(Collection&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~Collection() { clear(); }
    void swap(Collection& other) noexcept
    {
        // std::list::swap keeps iterators valid, and they move with their list.
        entries_.swap(other.entries_);
        index_.swap(other.index_);
        positions_.swap(other.positions_);
        std::swap(positionsValid_, other.positionsValid_);
    }

    // Appends; a non-empty key that is held already (ignoring case) raises 457 and adds nothing.
    void add(T item, const QString& key = QString())
    {
        const QString folded = key.isEmpty() ? QString() : fold(key);
        if (!key.isEmpty() && index_.contains(folded))
            throw ComError::standard(ErrorNumbers::DuplicateKey);
        entries_.push_back(Entry{std::move(item), key});
        if (!key.isEmpty())
            index_.insert(folded, std::prev(entries_.end()));
        if (positionsValid_)
            positions_.push_back(std::prev(entries_.end()));
    }
    // Room for this many keys in all, so that adding them does not grow the key index step by step.
    void reserveKeys(qsizetype keys) { index_.reserve(keys); }

    int count() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    bool contains(const QString& key) const { return !key.isEmpty() && index_.contains(fold(key)); }

    T& item(int position) { return at(position)->item; }
    const T& item(int position) const { return const_cast<Collection*>(this)->at(position)->item; }
    T& item(const QString& key) { return find(key)->item; }
    const T& item(const QString& key) const { return const_cast<Collection*>(this)->find(key)->item; }
    // A number picks by position (rounded as the runtime does), a text by key; other kinds raise 13.
    T& item(const Variant& indexOrKey) { return locate(indexOrKey)->item; }

    const QString& keyAt(int position) const { return const_cast<Collection*>(this)->at(position)->key; }

    void remove(int position) { erase(at(position)); }
    void remove(const QString& key) { erase(find(key)); }
    void remove(const Variant& indexOrKey) { erase(locate(indexOrKey)); }

    void clear()
    {
        index_.clear();
        positions_.clear();
        positionsValid_ = true;
        // Items are destroyed one by one from the front, never recursively through each other.
        while (!entries_.empty())
            entries_.pop_front();
    }

    // The items in order, without their keys: a copy, so the caller may change the collection while going through.
    std::vector<T> items() const
    {
        std::vector<T> all;
        all.reserve(entries_.size());
        for (const Entry& e : entries_)
            all.push_back(e.item);
        return all;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    iterator at(int position)
    {
        if (position < 1 || position > count())
            throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
        if (position == 1)
            return entries_.begin();
        if (position == count())
            return std::prev(entries_.end());
        if (!positionsValid_) {
            positions_.clear();
            positions_.reserve(entries_.size());
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                positions_.push_back(it);
            positionsValid_ = true;
        }
        return positions_[static_cast<size_t>(position - 1)];
    }

    iterator find(const QString& key)
    {
        auto it = key.isEmpty() ? index_.end() : index_.find(fold(key));
        if (it == index_.end())
            throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
        return it.value();
    }

    iterator locate(const Variant& v)
    {
        if (v.isString())
            return find(v.stringValue());
        if (v.isNumeric() || v.isBoolean()) {
            const double d = v.isBoolean() ? (v.boolValue() ? -1.0 : 0.0) : v.numberValue();
            if (!(d > -2147483648.5 && d < 2147483647.5))
                throw ComError::standard(ErrorNumbers::Overflow);
            return at(static_cast<int>(std::nearbyint(d)));
        }
        throw ComError::standard(ErrorNumbers::TypeMismatch);
    }

    void erase(iterator it)
    {
        if (!it->key.isEmpty())
            index_.remove(fold(it->key));
        if (positionsValid_) {
            if (it == std::prev(entries_.end()) && !positions_.empty())
                positions_.pop_back();
            else
                positionsValid_ = false;
        }
        entries_.erase(it);
    }

    std::list<Entry> entries_;
    QHash<QString, iterator> index_;
    std::vector<iterator> positions_;
    bool positionsValid_ = true;
};
