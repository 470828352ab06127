#include "journal/commentlines.h"

namespace {

char16_t unitAt(QStringView line, qsizetype i)
{
    return line[i].unicode();
}

char16_t unitAt(QByteArrayView line, qsizetype i)
{
    return char16_t(uchar(line[i]));
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The fields of the line after its three-character mark, as [begin, end) offsets, in order; stops
// as soon as field returns false and gives that answer.
template <typename View, typename Field> bool eachField(View line, Field field)
{
    qsizetype begin = 3;
    for (int index = 0;; ++index) {
        qsizetype end = begin;
        while (end < line.size() && unitAt(line, end) != u'\t')
            ++end;
        if (!field(index, begin, end))
            return false;
        if (end == line.size())
            return true;
        begin = end + 1;
    }
}

// yyyy-MM-ddTHH:mm:ss in its shape; the values are the history's own rule.
template <typename View> bool isTime(View line, qsizetype begin, qsizetype end)
{
    constexpr char16_t shape[] = u"dddd-dd-ddTdd:dd:dd";
    if (end - begin != qsizetype(std::size(shape)) - 1)
        return false;
    for (qsizetype i = 0; i < end - begin; ++i) {
        const char16_t c = unitAt(line, begin + i);
        if (shape[i] == u'd' ? !isDigit(c) : c != shape[i])
            return false;
    }
    return true;
}

template <typename View> bool isCount(View line, qsizetype begin, qsizetype end)
{
    if (begin == end)
        return false;
    for (qsizetype i = begin; i < end; ++i) {
        if (!isDigit(unitAt(line, i)))
            return false;
    }
    return true;
}

// An entry's kind: a capital letter, then letters.
template <typename View> bool isKind(View line, qsizetype begin, qsizetype end)
{
    if (begin == end || unitAt(line, begin) < u'A' || unitAt(line, begin) > u'Z')
        return false;
    for (qsizetype i = begin + 1; i < end; ++i) {
        const char16_t c = unitAt(line, i);
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

constexpr int tripFields = 8;
constexpr int entryFields = 7;
constexpr int sealFields = 3;
constexpr int vehicleFields = 5;
constexpr int rateFields = 5;
constexpr int placeFields = 6;
constexpr int templateFields = 3;
constexpr int templateTripFields = 7;

// Exactly that many fields, nothing checked of them.
template <typename View> bool hasFields(View line, int count)
{
    int fields = 0;
    eachField(line, [&](int, qsizetype, qsizetype) { return ++fields <= count; });
    return fields == count;
}

template <typename View> CommentLineKind kindOf(View line)
{
    using Kind = CommentLineKind;
    if (line.size() < 3 || unitAt(line, 0) != u'\'' || unitAt(line, 2) != u'\t')
        return Kind::Comment;
    int fields = 0;
    switch (unitAt(line, 1)) {
    case u'T':
        eachField(line, [&](int, qsizetype, qsizetype) { return ++fields <= tripFields; });
        return fields == tripFields ? Kind::Trip : Kind::Comment;
    case u'S': {
        const bool times = eachField(line, [&](int, qsizetype begin, qsizetype end) {
            ++fields;
            return begin == end || isTime(line, begin, end);
        });
        return times && fields % 2 == 0 ? Kind::Stamp : Kind::Comment;
    }
    case u'H': {
        // The hash may be missing: such an entry is still the history's, found changed. A later
        // version's entry may have a kind of several letters and more fields; it is kept as read.
        const bool shaped = eachField(line, [&](int index, qsizetype begin, qsizetype end) {
            ++fields;
            if (index == 0)
                return isTime(line, begin, end);
            if (index == 1)
                return isKind(line, begin, end);
            return true;
        });
        return shaped && fields >= entryFields - 1 ? Kind::HistoryEntry : Kind::Comment;
    }
    case u'V': {
        const bool shaped = eachField(line, [&](int index, qsizetype begin, qsizetype end) {
            ++fields;
            if (index == 0)
                return isTime(line, begin, end);
            if (index == 1)
                return isCount(line, begin, end);
            return index < sealFields;
        });
        return shaped && fields == sealFields ? Kind::Seal : Kind::Comment;
    }
    case u'C':
        eachField(line, [&](int, qsizetype, qsizetype) { return ++fields, true; });
        return fields >= vehicleFields ? Kind::Vehicle : Kind::Comment;
    case u'R':
        eachField(line, [&](int, qsizetype, qsizetype) { return ++fields <= rateFields; });
        return fields == rateFields ? Kind::Rate : Kind::Comment;
    case u'P': {
        const bool shaped = eachField(line, [&](int index, qsizetype begin, qsizetype end) {
            ++fields;
            if (index == placeFields - 1)
                return begin == end || (end - begin == 1 && unitAt(line, begin) >= u'A' && unitAt(line, begin) <= u'Z');
            return index < placeFields;
        });
        return shaped && fields == placeFields ? Kind::Place : Kind::Comment;
    }
    case u'M':
        return hasFields(line, templateFields) ? Kind::Template : Kind::Comment;
    case u'N':
        return hasFields(line, templateTripFields) ? Kind::TemplateTrip : Kind::Comment;
    default:
        return Kind::Comment;
    }
}

} // namespace

CommentLineKind commentLineKind(QStringView line)
{
    return kindOf(line);
}

CommentLineKind commentLineKind(QByteArrayView line)
{
    return kindOf(line);
}
