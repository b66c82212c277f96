-- "汇总明细" of the loan monitor: the watched units of one borrower ("L_BORROWER_ID=" comes as a
-- plain condition) with their lines and starting assets.
select * from (
  select u.l_borrower_id, u.l_asset_id, u.l_fund_id, u.en_warning_value, u.en_stop_value, u.en_begin_asset
    from ({@_LoanUnits}) u) x
 where 1 = 1 {conditions}
 order by x.l_asset_id
