/*
 * Wires the author window's events to their handlers; the Return button and closing the window
 * take one path, which hides it and shows the calculator window, so FractionForm must still exist
 * by then.
 */
#include "ui/AboutMe.h"

#include "ui/prog6.h"
#include "ui_AboutMe.h"

QPointer<TAboutAuthor> AboutAuthor;

TAboutAuthor::TAboutAuthor(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TAboutAuthor>())
{
    ui->setupUi(this);

    // Events and their handlers.
    Bind(OnCreate, &TAboutAuthor::FormCreate);
    Bind(OnClose, &TAboutAuthor::FormClose);
    Bind(ui->Return->OnClick, &TAboutAuthor::ReturnClick);
}

TAboutAuthor::~TAboutAuthor() = default;

void TAboutAuthor::FormCreate(TObject* /*Sender*/)
{
    SetLeft(75);
    SetTop(75);
}

void TAboutAuthor::ReturnClick(TObject* /*Sender*/)
{
    Hide();
    FractionForm->Show();
}

void TAboutAuthor::FormClose(TObject* Sender) { ReturnClick(Sender); }
