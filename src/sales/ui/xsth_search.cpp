/*
 * Feeds the shared customer picker and query search with the sales return kind.
 */
#include "sales/ui/xsth_search.h"

#include "sales/returns.h"

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : PartnerSearchPicker(sales::returnKind(), parent), cxGridKhView(grid) {}

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent) : QuerySearchWith(sales::returnKind(), parent), tkh(partnerEdit) {}
