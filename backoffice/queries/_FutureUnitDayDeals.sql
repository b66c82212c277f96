-- The close profit and fees of each unit's futures deals of the day.
select r.l_asset_id, sum(r.en_close_profit) close_profit, sum(r.en_fee_total) fees
  from trealdeal r join tstockinfo rs on rs.vc_inter_code = r.vc_inter_code
 where rs.c_market_no in ('3', '4', '7', '9') and r.l_deal_date = sf_init_date
 group by r.l_asset_id
