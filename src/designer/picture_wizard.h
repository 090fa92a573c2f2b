#pragma once
// The picture wizard "Маска": leads the user through the choices of a
// display picture page by page and writes the built picture back.
// PictureWizardRules holds the pages, the buttons and the choices; the
// window only shows them and feeds it the user's clicks.

#include <QString>

#include "reports/model/picture_choices.h"

namespace vesk {

class PictureWizardRules {
public:
    static constexpr int Pages = 23;

    // Starts from the choices the last wizard left behind, then reads the
    // picture over them. Each wizard has its own copy: two open at once never
    // share their choices.
    explicit PictureWizardRules(const QString& picture);

    // False when the picture was not blank and did not parse (the kind is
    // then "none").
    bool parsed() const { return parsed_; }
    const PictureChoices& choices() const { return c_; }
    PictureChoices& choices() { return c_; }

    int page() const { return page_; }
    bool backEnabled() const;
    bool nextEnabled() const;
    void next();
    void back();

    void setKind(int kind);
    // The scientific total and leading digits: the leading digits stay
    // between 0 and total - 7.
    void setScientificTotal(int total);
    void setScientificLeading(int leading);
    int scientificLeadingMaximum() const;
    int scientificTotalMinimum() const { return 7; }
    // Period keeps the grouping page, comma skips it (grouping then period).
    void setScientificDecimalSeparator(int separator);

    // The caption: the title, two blanks and the sample of the choices.
    QString caption(const QString& title) const;
    // The picture the choices build.
    QString picture() const { return BuildPicture(c_); }

    // Keeps the choices for the next wizard.
    void keep() const;

private:
    PictureChoices c_;
    int page_ = 1;
    bool parsed_ = true;
};

// Runs the wizard on the caller's picture field of `size` characters; 1 when
// the picture was changed, 0 otherwise. A built picture longer than the field
// is refused with a message and the wizard stays open.
int PictureWizard(int size, QString& picture);

}  // namespace vesk
