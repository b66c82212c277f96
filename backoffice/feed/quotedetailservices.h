#pragma once
// Snapshot quotes by request row ("svc_gethq_detail" for securities, "svc_getQHhq_detail"
// for futures), answered from the quote feed's current quotes and the security master's
// price limits.

class BackOffice;
class QuoteFeed;

// The feed must outlive the back office's serving.
void InstallQuoteDetailServices(BackOffice& office, QuoteFeed& feed);
// The conditional-order executor takes its latest prices and books from the feed; until
// DetachFeedFromAdvent, which comes before the feed goes.
void AttachFeedToAdvent(BackOffice& office, QuoteFeed& feed);
void DetachFeedFromAdvent(BackOffice& office);

// The admin channel's "setQuote": the fields of one security's quote (market, code, fields as
// QuoteFeed::setQuote takes them), then pushed to its subscribers at once.
void InstallQuoteAdminCommand(BackOffice& office, QuoteFeed& feed);
// Before the feed goes.
void RemoveQuoteAdminCommand(BackOffice& office);
