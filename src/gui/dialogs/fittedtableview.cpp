#include "gui/dialogs/fittedtableview.h"

#include <QAbstractItemDelegate>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Shaping (kerning, ligatures) makes a text at most a little narrower than its characters side
// by side; a cell whose estimate comes this close to the widest one is measured.
qreal slackFor(qreal widest)
{
    return 2 + widest * 0.03;
}

// The widths of one font's characters, each measured once, and of its texts.
class FontWidths
{
public:
    explicit FontWidths(const QFont &font)
        : font(font)
        , m_metrics(font)
    {
    }
    qreal estimate(const QString &text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            auto known = m_characters.constFind(c.unicode());
            if (known == m_characters.cend())
                known = m_characters.insert(c.unicode(), m_metrics.horizontalAdvance(c));
            width += *known;
        }
        return width;
    }
    qreal measure(const QString &text) const { return m_metrics.horizontalAdvance(text); }

    const QFont font;

private:
    QFontMetricsF m_metrics;
    QHash<char16_t, qreal> m_characters;
};

} // namespace

int FittedTableView::sizeHintForColumn(int column) const
{
    const QAbstractItemModel *itemModel = model();
    if (!itemModel)
        return -1;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);

    struct Cell {
        QModelIndex index;
        QString text;
        FontWidths *font = nullptr; // none: a picture or a check box beside the text
        qreal width = 0;
    };
    std::vector<Cell> cells;
    std::vector<std::unique_ptr<FontWidths>> fonts;
    const auto widthsOf = [&](const QFont &font) {
        for (const std::unique_ptr<FontWidths> &known : fonts) {
            if (known->font == font)
                return known.get();
        }
        return fonts.emplace_back(std::make_unique<FontWidths>(font)).get();
    };
    const int rows = itemModel->rowCount(rootIndex());
    cells.reserve(size_t(rows));
    qreal widest = 0;
    for (int row = 0; row < rows; ++row) {
        if (verticalHeader()->isSectionHidden(row))
            continue;
        Cell cell;
        cell.index = itemModel->index(row, column, rootIndex());
        if (!cell.index.data(Qt::DecorationRole).isValid() && !cell.index.data(Qt::CheckStateRole).isValid()) {
            const QVariant font = cell.index.data(Qt::FontRole);
            cell.font = widthsOf(font.isValid() ? qvariant_cast<QFont>(font).resolve(option.font) : option.font);
            cell.text = cell.index.data(Qt::DisplayRole).toString();
            cell.width = cell.font->estimate(cell.text);
            widest = std::max(widest, cell.width);
        }
        cells.push_back(std::move(cell));
    }
    // The cells that may be the widest, measured as shaped text; a plain text cell's width is its
    // text's and the same margins, so the widest texts give the column's width.
    const qreal threshold = widest - slackFor(widest);
    std::erase_if(cells, [threshold](const Cell &cell) { return cell.font && cell.width < threshold; });
    qreal widestText = 0;
    for (Cell &cell : cells) {
        if (cell.font) {
            cell.width = cell.font->measure(cell.text);
            widestText = std::max(widestText, cell.width);
        }
    }
    // Texts of one font and one width (numbers of as many digits) take the same room: the style
    // measures one of them.
    std::vector<std::pair<const FontWidths *, qreal>> measured;
    int hint = 0;
    for (const Cell &cell : cells) {
        if (cell.font) {
            if (cell.width < widestText - 1)
                continue;
            const std::pair<const FontWidths *, qreal> key { cell.font, cell.width };
            if (std::find(measured.cbegin(), measured.cend(), key) != measured.cend())
                continue;
            measured.push_back(key);
        }
        if (const QAbstractItemDelegate *delegate = itemDelegateForIndex(cell.index))
            hint = std::max(hint, delegate->sizeHint(option, cell.index).width());
    }
    return showGrid() ? hint + 1 : hint;
}
