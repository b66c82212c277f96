-- The summed money columns of the asset query's summaries over day rows r, in yuan (included
-- after a summary's keys).
sum(r.en_begin_cash * r.en_rate) en_begin_cash, sum(r.en_current_cash * r.en_rate) en_current_cash,
  sum(r.en_hg_asset * r.en_rate) en_hg_asset, sum(r.en_value * r.en_rate) en_value,
  sum(r.en_net_asset * r.en_rate) en_net_asset
