#pragma once
// A value made once per distinct stored text. A pass over many rows meets few codes, accounts
// or names, and the same bytes read as the same value, so what a row's text gives (a name, a
// look-up, a flag) is worked out the first time that text comes and taken again after.
//
//   TKwStoredTextMemo<QByteArray> names;
//   out.SetStored(nameSlot, names.Of(fundBytes, [&] { return GbkEncode(FundName(fund())); }));

#include <QByteArrayView>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

template <class V>
class TKwStoredTextMemo {
public:
    // The value for text, made by make() when the text is new. Rows mostly follow their
    // neighbour's text, which is answered without a search.
    template <class Make>
    const V& Of(QByteArrayView text, Make&& make)
    {
        const std::string_view key(text.data(), static_cast<size_t>(text.size()));
        if (last_ && last_->first == key)
            return last_->second;
        auto it = known_.find(key);
        if (it == known_.end())
            it = known_.emplace(std::string(key), std::forward<Make>(make)()).first;
        last_ = &*it;
        return it->second;
    }
    size_t size() const { return known_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, V, Hash, std::equal_to<>> known_;
    const std::pair<const std::string, V>* last_ = nullptr;
};
