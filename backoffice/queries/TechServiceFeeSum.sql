-- The technical service fees summed per trade date, account and unit, over the units on which
-- the operator (the connection's own) holds the query right; the dates, accounts and units
-- come as plain conditions, the order of the page's summary dimension as ordList. A row keeps
-- its combination's unit (tcombi's), so the sums come from the fee table's index alone.
select * from (
  select tbs.l_date, tbs.l_fund_id, tbs.l_asset_id, sum(tbs.l_deal_amount) l_deal_amount,
         sum(tbs.en_deal_balance) en_deal_balance, sum(tbs.en_fee_qt) en_fee_qt, 1 l_layer_num
    from ttechservicefee tbs
   where tbs.l_asset_id in (select p.l_asset_id from topfundright p
                             where p.l_operator_no = :caller_operator_no and p.c_layer = '2'
                               and instr(p.vc_rights, '1') > 0)
   group by tbs.l_date, tbs.l_fund_id, tbs.l_asset_id)
 where 1 = 1 {conditions}
 order by {ordList:fields|l_date desc, l_fund_id, l_asset_id}
