#include "platform/ui/message_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/text/locale.h"

namespace vesk {

QList<int> offeredButtons(int buttons) {
    QList<int> result;
    for (int b = Button::OK; b <= Button::Help; b <<= 1)
        if (buttons & b) result.append(b);
    return result;
}

QString buttonText(int button) {
    int index = 0;
    for (int b = button; b > 1; b >>= 1) ++index;
    QString text = programLocale().buttonText(LocaleButton(index));
    if (!text.isEmpty()) return text;
    static const char* const english[] = {"OK",     "&Yes",    "&No",    "&Abort",
                                          "&Retry", "&Ignore", "Cancel", "&Help"};
    return QString::fromLatin1(english[index]);
}

namespace {

QStyle::StandardPixmap pixmapOf(Icon icon) {
    switch (icon) {
        case Icon::Exclamation:
            return QStyle::SP_MessageBoxWarning;
        case Icon::Question:
            return QStyle::SP_MessageBoxQuestion;
        case Icon::Information:
            return QStyle::SP_MessageBoxInformation;
        case Icon::Hand:
            return QStyle::SP_MessageBoxCritical;
        case Icon::None:
            break;
    }
    return QStyle::SP_CustomBase;
}

}  // namespace

MessageBoxWidget::MessageBoxWidget(const Question& q, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(q.caption);
    auto* top = new QHBoxLayout;
    if (q.icon != Icon::None) {
        auto* icon = new QLabel;
        icon->setObjectName(QStringLiteral("icon"));
        int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmapOf(q.icon), nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    auto* text = new QLabel(q.text);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(240);
    top->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int b : offeredButtons(q.buttons)) {
        auto* button = new QPushButton(buttonText(b));
        button->setObjectName(QStringLiteral("button%1").arg(b));
        button->setAutoDefault(true);
        if (b == q.defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        row->addWidget(button);
    }
    row->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(row);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageBoxWidget::reject() {
    close();
}

}  // namespace vesk
