/*
 * Both constructors hand the purchase return kind to the shared dialogs and give an inherited
 * widget a second name.
 */
#include "purchasing/ui/cgth_zdth_search.h"

#include "purchasing/returns.h"

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : PartnerSearchPicker(purchasing::returnKind(), parent), cxGridGhsView(grid) {}

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : QuerySearchWith(purchasing::returnKind(), parent), tghs(partnerEdit) {}
