#pragma once
// The author window: a page about the program's author, reached from the
// calculator window's picture button and left through "Fizzle". Its layout is
// AboutMe.ui.

#include <memory>

#include "vcl/forms.h"

namespace Ui {
class TAboutAuthor;
}

class TAboutAuthor : public TForm {
    Q_OBJECT

public:
    explicit TAboutAuthor(QWidget* parent = nullptr);
    ~TAboutAuthor() override;

    void FormCreate(TObject* Sender);
    void ReturnClick(TObject* Sender);
    // The window's own close control leads back to the calculator as "Fizzle"
    // does; otherwise no window of the program would be left on screen.
    void FormClose(TObject* Sender);

private:
    std::unique_ptr<Ui::TAboutAuthor> ui;
};

// Set while the window exists.
extern QPointer<TAboutAuthor> AboutAuthor;
