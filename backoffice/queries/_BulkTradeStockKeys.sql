-- The keys of the holdings the bulk-trade position list shows (included, never asked for by
-- name), with the columns its filters and its order read: the page numbers these alone and
-- fetches the shown columns of its own rows only.
select tus.l_unit_id, tus.l_fund_id, tus.l_asset_id, tus.vc_inter_code, tus.c_invest_type,
       tus.c_position_direction
  from tunitstock tus
  join tstockinfo tsi on tsi.vc_inter_code = tus.vc_inter_code
 where tus.c_market_no in ('1', '2', 'H')
   and tsi.c_asset_class <> '6'
   and ({ZeroAmount:int|0} = 1 or tus.l_current_amount <> 0)
   and exists (select 1 from topfundright r
                where r.l_operator_no = :l_operator_no and r.c_layer = '2' and r.l_asset_id = tus.l_asset_id)
