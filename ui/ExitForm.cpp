/*
 * Connects the confirmation box's two buttons: one asks the application to terminate, the other
 * only hides the box, so the same object can be shown again at the next exit click.
 */
#include "ui/ExitForm.h"

#include "ui_ExitForm.h"

QPointer<TExitBox> ExitBox;

TExitBox::TExitBox(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TExitBox>())
{
    ui->setupUi(this);

    // Events and their handlers.
    Bind(OnCreate, &TExitBox::FormCreate);
    Bind(ui->ButtonYES->OnClick, &TExitBox::ButtonYESClick);
    Bind(ui->ExitNO->OnClick, &TExitBox::ExitNOClick);
}

TExitBox::~TExitBox() = default;

void TExitBox::FormCreate(TObject* /*Sender*/)
{
    SetLeft(322);
    SetTop(276);
}

void TExitBox::ButtonYESClick(TObject* /*Sender*/) { Application->Terminate(); }

void TExitBox::ExitNOClick(TObject* /*Sender*/) { Hide(); }
