/*
 * Builds the whole dialog in its constructor: the icon beside two lines of text, with the OK
 * button below. The texts are read once in the language given, so another language needs a new
 * dialog.
 */
#include "gui/app/aboutdialog.h"

#include "core/common/product.h"
#include "core/common/texts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(Language language, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text::aboutTitle.in(language));
    auto* icon = new QLabel;
    icon->setPixmap(QIcon(":/icons/about.svg").pixmap(32, 32));
    auto* text = new QLabel(QString("%1 Version %2").arg(Product::name, Product::version));
    text->setObjectName("aboutText");
    auto* licence = new QLabel(Text::licence.in(language));
    licence->setObjectName("aboutLicence");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* lines = new QVBoxLayout;
    lines->addWidget(text);
    lines->addWidget(licence);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(lines, 1);
    // Installing the layout on the dialog gives it ownership of the labels and buttons made
    // without a parent above.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
