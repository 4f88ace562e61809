#pragma once

// The certificate of one thread plug gauge as a printed document, from its stored content
// ("report/certificate.h"): "螺纹塞规校准证书" when the content holds the lab's identity, else
// "螺纹塞规检验记录"; the lab, the customer and the item, the dates, the method and the tolerance
// system, the reference standards, the conditions, the results with their units, the budget, the
// decision, the notes and fixed sentences, and the signatures. Every page carries the certificate
// number, or "草稿 — 未保存到台账" for a content that has none, and "第 i 页 共 n 页". Long texts
// wrap inside their column and the document goes on to further pages. Every text is drawn in the
// Song face of the typed texts, so that the PDF names each character as it was typed.
//
// The content is the whole document but for the print date: the same content printed on another
// day gives the same text with another 打印日期.

#include "app/print/printing.h"
#include "report/certificate.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace threadcalc::gui {

// "螺纹塞规校准证书" or "螺纹塞规检验记录".
QString certificateTitle(const threadreport::CertificateContent& content);

// "TC-2027-0012.pdf", or for a draft the designation, the gauge and its number, as a file name.
QString certificateFileName(const threadreport::CertificateContent& content);

using Certificates = std::vector<threadreport::CertificateContent>;

// Paints the certificates, one after the other, each from a page of its own and with pages
// counted on its own, on a device whose painting has not begun. False when the device cannot
// start or finish a page.
bool paintCertificates(QPagedPaintDevice& device, const Certificates& certificates,
                       const QDate& printDate);

// Prints the certificates on the default printer.
PrintOutcome printCertificates(const Certificates& certificates,
                               const QDate& printDate = QDate::currentDate());

// Writes the certificates as a vector PDF of A4 pages, whole or not at all. Gives the message of
// a failure, "保存失败：<路径>：<原因>", or nothing.
std::optional<QString> saveCertificatePdf(const Certificates& certificates, const QString& path,
                                          const QDate& printDate = QDate::currentDate());

} // namespace threadcalc::gui
