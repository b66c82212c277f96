-- The day rows of the asset query (included, never asked for by name): each unit's cash and
-- assets per currency, today's from tassetday and past days' from thisassetday, with the
-- unit's product (the lowest account group holding it). en_value is what the unit holds
-- beside its cash and repos, en_net_asset its cash and every asset column; en_rate turns the
-- row's currency into yuan for the summaries.
select a.l_date, a.l_fund_id, a.l_asset_id, a.vc_currency_no, a.en_begin_cash, a.en_current_cash, a.en_hg_asset,
       a.en_stock_asset + a.en_bond_asset + a.en_fund_asset + a.en_other_asset + a.en_warrant_asset + a.en_futures_asset en_value,
       a.en_current_cash + a.en_stock_asset + a.en_bond_asset + a.en_fund_asset + a.en_other_asset + a.en_hg_asset
         + a.en_warrant_asset + a.en_futures_asset en_net_asset,
       nvl((select c.en_exchange_rate from tcurrencyinfo c where c.vc_currency_no = a.vc_currency_no), 1) en_rate,
       nvl((select min(g.L_GROUP_ID) from TGroupFundCombi g where g.l_asset_id = a.l_asset_id), 0) l_group_id
  from (select l_date, l_fund_id, l_asset_id, vc_currency_no, en_begin_cash, en_current_cash, en_hg_asset, en_stock_asset,
               en_bond_asset, en_fund_asset, en_other_asset, en_warrant_asset, en_futures_asset from tassetday
        union all
        select l_date, l_fund_id, l_asset_id, vc_currency_no, en_begin_cash, en_current_cash, en_hg_asset, en_stock_asset,
               en_bond_asset, en_fund_asset, en_other_asset, en_warrant_asset, en_futures_asset from thisassetday) a
