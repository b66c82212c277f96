-- The technical service fee records security by security, over the units on which the
-- operator (the connection's own) holds the query right; the dates, accounts and units come as
-- plain conditions, the order of the page's summary dimension as ordList. A row keeps its
-- combination's unit (tcombi's).
select * from (
  select tbs.l_date, tbs.l_fund_id, tbs.l_asset_id, tbs.c_market_no, tbs.vc_inter_code, tbs.l_deal_amount,
         tbs.en_deal_balance, tbs.en_fee_qt, tbs.vc_currency_no, 1 l_layer_num
    from ttechservicefee tbs
   where tbs.l_asset_id in (select p.l_asset_id from topfundright p
                             where p.l_operator_no = :caller_operator_no and p.c_layer = '2'
                               and instr(p.vc_rights, '1') > 0))
 where 1 = 1 {conditions}
 order by {ordList:fields|l_date}, l_date, l_fund_id, l_asset_id, vc_inter_code
